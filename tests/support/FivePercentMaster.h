#pragma once

// A master that changes about 5 % of the objects of a generated
// point-of-sale script, the same way on every run: every 20th table gets a
// new first column (BENCH_NOTA), every 20th procedure and every 20th trigger
// a new first statement, and five new tables with a view each are added
// before the last COMMIT.
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct FivePercentMaster {
    std::string text;
    std::set<std::string> names;  // the tables, routines and triggers it changes or adds
    int columns = 0, procedures = 0, triggers = 0, tables = 0, views = 0;
};

// The name after `head` on a line such as "CREATE TABLE NAME (".
inline std::string NameAfter(const std::string& line, const std::string& head) {
    const std::string rest = line.substr(head.size());
    return rest.substr(0, rest.find_first_of(" ("));
}

inline FivePercentMaster MakeFivePercentMaster(const std::string& generated) {
    std::istringstream in(generated);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The last COMMIT of the script: the new objects go before it.
    std::size_t lastCommit = lines.size();
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].starts_with("COMMIT")) {
            lastCommit = i;
            break;
        }
    FivePercentMaster m;
    int tables = 0, procedures = 0, triggers = 0;
    bool bodyPending = false;  // a header was chosen; its BEGIN gets the statement
    std::ostringstream out;
    auto chosen = [&](const std::string& l, const char* head, const char* orAlter, int& count) {
        for (const char* h : {head, orAlter})
            if (l.starts_with(h) && ++count % 20 == 0) {
                m.names.insert(NameAfter(l, h));
                return true;
            }
        return false;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (i == lastCommit)
            for (int k = 1; k <= 5; ++k) {
                const std::string n = std::to_string(k);
                out << "CREATE TABLE BENCH_NOVA_" << n << " (\n"
                    << "    ID INTEGER NOT NULL,\n    DESCRICAO VARCHAR(60),\n"
                    << "    VALOR NUMERIC(15,2) DEFAULT 0,\n"
                    << "    CONSTRAINT PK_BENCH_NOVA_" << n << " PRIMARY KEY (ID));\n"
                    << "CREATE VIEW V_BENCH_NOVA_" << n << " (ID, DESCRICAO) AS\n"
                    << "SELECT ID, DESCRICAO FROM BENCH_NOVA_" << n << ";\n";
                m.names.insert("BENCH_NOVA_" + n);
                ++m.tables;
                ++m.views;
            }
        out << l << '\n';
        if (l.starts_with("CREATE TABLE ") && ++tables % 20 == 0) {
            out << "    BENCH_NOTA                      VARCHAR(40),\n";
            m.names.insert(NameAfter(l, "CREATE TABLE "));
            ++m.columns;
        }
        if (chosen(l, "CREATE PROCEDURE ", "CREATE OR ALTER PROCEDURE ", procedures)) {
            bodyPending = true;
            ++m.procedures;
        }
        if (chosen(l, "CREATE TRIGGER ", "CREATE OR ALTER TRIGGER ", triggers)) {
            bodyPending = true;
            ++m.triggers;
        }
        if (bodyPending && l == "BEGIN") {
            out << "  IF (1 = 0) THEN EXIT;\n";
            bodyPending = false;
        }
    }
    m.text = out.str();
    return m;
}

}  // namespace testsupport
