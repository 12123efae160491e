/*
 * Keeps the global pointer on the newest data module and clears it at destruction.
 */
#include "updater/DataModuleIbx.h"

namespace updater {

TDataMdIbx* DataMdIbx = nullptr;

TDataMdIbx::TDataMdIbx() : ui::TDataModule(QStringLiteral("DataMdIbx")) {
    DataMdIbx = this;
}

TDataMdIbx::~TDataMdIbx() {
    if (DataMdIbx == this)
        DataMdIbx = nullptr;
}

}  // namespace updater
