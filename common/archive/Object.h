// Base of every record that an archive can store as an object, and the
// description of a serialisable class (name, schema, creation function).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;       // name stored in archives, at most 63 bytes
    uint16_t m_wSchema;                // schema number stored with the name
    CObject* (*m_pfnCreateObject)();   // makes an empty object; null for abstract classes
    const CRuntimeClass* m_pBaseClass; // null only for CObject

    static constexpr size_t nMaxNameLength = 63;

    // A new empty object of this class, or null when the class cannot create one.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The program's registry of serialisable classes. Each program registers
    // its classes once at start (ArchiveClasses.h); archive readers resolve the
    // class names found in files here. Registering the same class twice is
    // harmless; another class under a registered name throws std::logic_error.
    static void Register(const CRuntimeClass* pClass);
    static const CRuntimeClass* FromName(std::string_view strClassName);
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar) = 0;
    // Writes the members as indented "name = value" lines (support tools);
    // the default writes nothing.
    virtual void Dump(std::ostream& out) const;

    static const CRuntimeClass* GetThisClass();

    static const CRuntimeClass classCObject;
};
