#pragma once
// Records the statements that the SQL trace sees while it lives, so that
// tests can compare exactly what was sent. Header only: testsupport itself
// does not link the database layer, the tests that include this do.
#include <mutex>
#include <string>
#include <vector>

#include "ZeltoPostgres/PgTrace.h"

namespace zttest {

class StatementLog {
public:
    StatementLog() {
        std::lock_guard<std::mutex> g(Lock());
        Written().clear();
        m_Previous = ZeltoPostgres::g_LogFuncPtr;
        ZeltoPostgres::g_LogFuncPtr = &Write;
    }
    ~StatementLog() { ZeltoPostgres::g_LogFuncPtr = m_Previous; }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // Every trace line as written: head, statement and elapsed lines.
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> g(Lock());
        return Written();
    }
    // The statement texts, without the trace's head and elapsed lines.
    std::vector<std::string> Statements() const {
        std::lock_guard<std::mutex> g(Lock());
        std::vector<std::string> result;
        for (const std::string& line : Written()) {
            if (line.empty() || line[0] != '\n') continue;
            const size_t mark = line.find("> ");
            if (mark != std::string::npos) result.push_back(line.substr(mark + 2));
        }
        return result;
    }
    void Clear() {
        std::lock_guard<std::mutex> g(Lock());
        Written().clear();
    }

private:
    static void Write(const AnsiString& line) {
        std::lock_guard<std::mutex> g(Lock());
        Written().push_back(line.str());
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& Written() {
        static std::vector<std::string> lines;
        return lines;
    }
    ZeltoPostgres::t_LogFunc m_Previous;
};

}  // namespace zttest
