#pragma once
// The local time zone of one test: set while the object lives, the one the
// process had before once it goes.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class CTestTimeZone {
public:
    explicit CTestTimeZone(const char* pszZone)
    {
        if (const char* pszOld = std::getenv("TZ"))
            m_strOld = pszOld;
        ::setenv("TZ", pszZone, 1);
        ::tzset();
    }
    ~CTestTimeZone()
    {
        if (m_strOld)
            ::setenv("TZ", m_strOld->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    CTestTimeZone(const CTestTimeZone&) = delete;
    CTestTimeZone& operator=(const CTestTimeZone&) = delete;

private:
    std::optional<std::string> m_strOld;
};
