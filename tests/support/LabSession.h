#pragma once
// A lab for one test program: starts it with tests/lab/lab.sh, moves the
// calling thread (and the threads it starts afterwards) into the lab's service
// namespace, and on destruction moves back and takes the lab down.
// Needs root; Start returns nullptr with a reason otherwise. A test uses
// ZANDREL_REQUIRE_LAB in its SetUp: skipped where no lab can be had, failed
// where one should have started.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <unistd.h>

class CLabSession {
public:
    // Whether a lab can be had here at all: network namespaces need root.
    static bool CanRunHere() { return geteuid() == 0; }

    // agents: a comma-separated list of lab agent names, or "all".
    static std::unique_ptr<CLabSession> Start(const std::string& agents, std::string& strWhyNot)
    {
        if (!CanRunHere()) {
            strWhyNot = "the lab needs root for network namespaces";
            return nullptr;
        }
        std::unique_ptr<CLabSession> pLab(new CLabSession);
        std::string out;
        if (Run("up --agents " + agents, out) != 0) {
            strWhyNot = "lab.sh up failed: " + out;
            return nullptr;
        }
        for (size_t pos = 0; pos < out.size();) {
            size_t eol = out.find('\n', pos);
            if (eol == std::string::npos)
                eol = out.size();
            std::string line = out.substr(pos, eol - pos);
            size_t eq = line.find('=');
            if (eq != std::string::npos)
                pLab->m_mapVars[line.substr(0, eq)] = line.substr(eq + 1);
            pos = eol + 1;
        }
        pLab->m_strId = pLab->Var("LAB_ID");
        pLab->m_fdHome = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        int fdLab = open(("/run/netns/" + pLab->Var("LAB_SVC_NS")).c_str(), O_RDONLY | O_CLOEXEC);
        if (pLab->m_strId.empty() || pLab->m_fdHome < 0 || fdLab < 0 || setns(fdLab, CLONE_NEWNET) != 0) {
            if (fdLab >= 0)
                close(fdLab);
            strWhyNot = "cannot enter the lab's service namespace";
            return nullptr; // the destructor takes the lab down
        }
        close(fdLab);
        return pLab;
    }

    ~CLabSession()
    {
        if (m_fdHome >= 0) {
            setns(m_fdHome, CLONE_NEWNET);
            close(m_fdHome);
        }
        if (!m_strId.empty()) {
            std::string out;
            Run("down " + m_strId, out);
        }
    }

    // A variable the lab printed (LAB_SNMPD, LAB_AGENT_3com_4200, ...), or "".
    std::string Var(const std::string& name) const
    {
        auto it = m_mapVars.find(name);
        return it == m_mapVars.end() ? std::string() : it->second;
    }

    // Runs "lab.sh ARGS" (from the namespace the program started in when
    // called before Start moved it) and returns its exit status.
    static int Run(const std::string& args, std::string& out)
    {
        const std::string cmd = "bash '" + SourceDir() + "/tests/lab/lab.sh' " + args + " 2>&1";
        out.clear();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            return -1;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        return pclose(p);
    }

    const std::string& Id() const { return m_strId; }

    // The source tree: the build's ZANDREL_SOURCE_DIR, else the variable of
    // that name, else the current folder.
    static std::string SourceDir()
    {
#ifdef ZANDREL_SOURCE_DIR
        return ZANDREL_SOURCE_DIR;
#else
        const char* p = std::getenv("ZANDREL_SOURCE_DIR");
        return p && *p ? p : ".";
#endif
    }

    // The recorded switches the lab serves: ZANDREL_FIXTURES_DIR, else
    // tests/fixtures/snmprec of the source tree (as lab.sh reads them).
    static std::string FixturesDir()
    {
        const char* p = std::getenv("ZANDREL_FIXTURES_DIR");
        return p && *p ? p : SourceDir() + "/tests/fixtures/snmprec";
    }

private:
    CLabSession() = default;
    std::map<std::string, std::string> m_mapVars;
    std::string m_strId;
    int m_fdHome = -1;
};

// Without a lab: skipped with the reason where none can be had, failed (with
// lab.sh's output) where one should have started.
#define ZANDREL_REQUIRE_LAB(pLab, strWhyNot)                                                                           \
    do {                                                                                                               \
        if (!(pLab)) {                                                                                                 \
            if (!CLabSession::CanRunHere())                                                                            \
                GTEST_SKIP() << (strWhyNot);                                                                           \
            FAIL() << (strWhyNot);                                                                                     \
        }                                                                                                              \
    } while (0)
