/*
 * Resolves class names to descriptions and walks their base chains. Register files a description
 * under its name, FromName finds it, and CreateObject on the result makes the object. The
 * mutex-guarded map keeps only pointers, so descriptions must outlive it.
 */
#include "common/archive/Object.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

struct ClassRegistry {
    std::mutex m_cs;
    // std::less<> lets FromName search by string_view without building a std::string.
    std::map<std::string, const CRuntimeClass*, std::less<>> m_mapClasses;
};

ClassRegistry& Registry()
{
    // Built on first call, so static initialisers elsewhere can already register.
    static ClassRegistry registry;
    return registry;
}

} // namespace

const CRuntimeClass CObject::classCObject {"CObject", 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetThisClass()
{
    return &classCObject;
}

void CObject::Dump(std::ostream&) const
{
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starting at this makes a class derive from itself; a null argument gives false.
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return true;
    }
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* pClass)
{
    ClassRegistry& registry = Registry();
    std::lock_guard lock(registry.m_cs);
    std::string strName = pClass->m_lpszClassName;
    if (strName.size() > nMaxNameLength)
        throw std::logic_error("class name longer than 63 bytes: " + strName);
    // emplace leaves an existing entry untouched, so a conflicting class throws without replacing
    // the first.
    auto [it, bInserted] = registry.m_mapClasses.emplace(strName, pClass);
    if (!bInserted && it->second != pClass)
        throw std::logic_error("another class is registered as " + strName);
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view strClassName)
{
    ClassRegistry& registry = Registry();
    std::lock_guard lock(registry.m_cs);
    auto it = registry.m_mapClasses.find(strClassName);
    return it != registry.m_mapClasses.end() ? it->second : nullptr;
}
