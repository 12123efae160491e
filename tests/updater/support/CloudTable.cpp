/*
 * Replaces the contents of the cloud table ATUALIZACAO with a single row, over a connection of its
 * own that lasts for the one call.
 */
#include "tests/updater/support/CloudTable.h"

#include "platform/mysql/MySqlConnection.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

void SetCloudRow(std::int32_t volumes, std::int32_t metadataSize, std::int32_t exeSize,
                 const std::string& version) {
    mysql::Connection cloud;
    mysql::ConnectParams params;
    params.host = "127.0.0.1";
    params.port = 57306;
    params.database = "travendel";
    params.user = "usuario";
    params.password = CloudPassword();
    cloud.Connect(params);
    // Emptying the table first keeps it at one row however often a test calls this; without it,
    // rows from earlier calls would stay beside the new one.
    cloud.Query("DELETE FROM ATUALIZACAO");
    // Numbers and a test's own version text: nothing here comes from outside.
    cloud.Query(
        "INSERT INTO ATUALIZACAO (VOLUMES_TRAVENDELSOFT, TAMANHO_METADATA, TAMANHO_EXE, "
        "VERSAO) VALUES (" +
        std::to_string(volumes) + ", " + std::to_string(metadataSize) + ", " +
        std::to_string(exeSize) + ", '" + version + "')");
}

}  // namespace testsupport
