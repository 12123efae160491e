#pragma once

// The master of the benchmarks of the database step: the generated script
// edited line by line, the same way on every run, so that it changes about
// 5 % of the objects of the database loaded from the generated script.

#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct MasterEdits {
    int columns = 0, procedures = 0, triggers = 0, tables = 0, views = 0;
};

// The master: every 20th table gets a new column, every 20th procedure and
// every 20th trigger a new first statement, and five new tables with a view
// each go before the last COMMIT.
inline MasterEdits WriteMaster(const std::string& generated, const std::string& master) {
    std::ifstream in(generated, std::ios::binary);
    std::ofstream out(master, std::ios::binary);
    MasterEdits edits;
    int tables = 0, procedures = 0, triggers = 0;
    bool bodyPending = false;  // a header was chosen; its BEGIN gets the statement
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    // The last COMMIT of the script: the new objects go before it.
    std::size_t lastCommit = lines.size();
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].starts_with("COMMIT")) {
            lastCommit = i;
            break;
        }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (i == lastCommit) {
            for (int k = 1; k <= 5; ++k) {
                const std::string n = std::to_string(k);
                out << "CREATE TABLE BENCH_NOVA_" << n << " (\n"
                    << "    ID INTEGER NOT NULL,\n    DESCRICAO VARCHAR(60),\n"
                    << "    VALOR NUMERIC(15,2) DEFAULT 0,\n"
                    << "    CONSTRAINT PK_BENCH_NOVA_" << n << " PRIMARY KEY (ID));\n"
                    << "CREATE VIEW V_BENCH_NOVA_" << n << " (ID, DESCRICAO) AS\n"
                    << "SELECT ID, DESCRICAO FROM BENCH_NOVA_" << n << ";\n";
                ++edits.tables;
                ++edits.views;
            }
        }
        out << l << '\n';
        if (l.starts_with("CREATE TABLE ") && ++tables % 20 == 0) {
            out << "    BENCH_NOTA                      VARCHAR(40),\n";
            ++edits.columns;
        }
        if ((l.starts_with("CREATE PROCEDURE ") || l.starts_with("CREATE OR ALTER PROCEDURE ")) &&
            ++procedures % 20 == 0) {
            bodyPending = true;
            ++edits.procedures;
        }
        if ((l.starts_with("CREATE TRIGGER ") || l.starts_with("CREATE OR ALTER TRIGGER ")) &&
            ++triggers % 20 == 0) {
            bodyPending = true;
            ++edits.triggers;
        }
        if (bodyPending && l == "BEGIN") {
            out << "  IF (1 = 0) THEN EXIT;\n";
            bodyPending = false;
        }
    }
    return edits;
}

}  // namespace bench
