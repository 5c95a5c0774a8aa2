// Storing, loading and dumping a record whose texts share a CTextBlock,
// through its list of archived members: Record::ForEachArchivedField(record,
// f) calls f(name, member) for each archived member (a CRecordText or an
// int32_t) in archive order. The archived texts must be texts 0, 1, 2, ...
// in that order; texts after them are not archived and keep their values
// when a record is loaded.
//
// Storing writes each text from its block, without a copy; loading collects
// the texts in the thread's builder and gives the record one allocation.
#pragma once

#include <cstdint>
#include <ostream>
#include <type_traits>

#include "common/Archive.h"
#include "common/DumpField.h"
#include "common/RecordText.h"

template <class Record>
void SerializeRecord(CArchive& ar, Record& record)
{
    if (ar.IsStoring()) {
        Record::ForEachArchivedField(record, [&ar](const char*, const auto& member) {
            if constexpr (std::is_same_v<std::decay_t<decltype(member)>, CRecordText>)
                ar.WriteString(member.View());
            else
                ar.WriteInt(member);
        });
        return;
    }
    CTextBlockBuilder& builder = CTextBlockBuilder::ForThisThread();
    size_t nArchived = 0;
    Record::ForEachArchivedField(record, [&](const char*, auto& member) {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, CRecordText>) {
            builder.Read(ar, member.Index());
            ++nArchived;
        } else {
            member = ar.ReadInt();
        }
    });
    for (size_t i = nArchived; i < Record::nTextCount; ++i)
        builder.Add(i, record.m_texts.Get(i));
    record.m_texts.Assign(builder);
}

template <class Record>
void DumpRecord(std::ostream& out, const Record& record)
{
    Record::ForEachArchivedField(record, [&out](const char* pszName, const auto& member) {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, CRecordText>)
            DumpField(out, pszName, member.View());
        else
            DumpField(out, pszName, member);
    });
}
