#pragma once

#include "platform/ui/DataModule.h"

namespace updater {

// The data module (DataMdIbx) with the two database connections of a
// structure comparison.
class TDataMdIbx : public ui::TDataModule {
  public:
    TDataMdIbx();
    ~TDataMdIbx() override;
};

extern TDataMdIbx* DataMdIbx;

}  // namespace updater
