#pragma once

#include "Form.h"

namespace updater {

// The ZIP window (form frmZipMain) that unpacks archives.
class TfrmZipMain : public ui::TForm {
  public:
    TfrmZipMain();
    ~TfrmZipMain() override;
};

extern TfrmZipMain* frmZipMain;

}  // namespace updater
