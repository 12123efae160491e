#pragma once

#include "Form.h"

namespace updater {

// The download window (form FFRMDOWNLOAD) that fetches files over HTTP.
class TFFRMDOWNLOAD : public ui::TForm {
  public:
    TFFRMDOWNLOAD();
    ~TFFRMDOWNLOAD() override;
};

extern TFFRMDOWNLOAD* FFRMDOWNLOAD;

}  // namespace updater
