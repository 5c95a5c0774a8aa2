// One ODBC handle (environment, connection or statement), freed with its
// owner, and the diagnostic records a failed call left on it.
#pragma once

#include "common/text/SecretMask.h"

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

class COdbcHandle {
public:
    COdbcHandle() = default;
    // A new handle of the type under parent (SQL_NULL_HANDLE for an
    // environment); IsValid() is false when none could be had.
    COdbcHandle(SQLSMALLINT nType, SQLHANDLE hParent);
    ~COdbcHandle();
    COdbcHandle(COdbcHandle&& other) noexcept;
    COdbcHandle& operator=(COdbcHandle&& other) noexcept;
    COdbcHandle(const COdbcHandle&) = delete;
    COdbcHandle& operator=(const COdbcHandle&) = delete;

    bool IsValid() const { return m_h != SQL_NULL_HANDLE; }
    SQLHANDLE Get() const { return m_h; }
    SQLSMALLINT Type() const { return m_nType; }
    void Reset();

    // The handle's diagnostic records as "[state] message", joined by "; ",
    // with every password attribute masked; "no diagnostic" when there is
    // none.
    std::string Diagnostic() const;

private:
    SQLSMALLINT m_nType = 0;
    SQLHANDLE m_h = SQL_NULL_HANDLE;
};
