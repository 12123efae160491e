#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Makes the one row of the cloud table ATUALIZACAO on the test MariaDB
// server. Tests that call it hold the cloud_table lock (ctest RESOURCE_LOCK).
void SetCloudRow(std::int32_t volumes, std::int32_t metadataSize, std::int32_t exeSize,
                 const std::string& version);

}  // namespace testsupport
