// Storing, loading and dumping a record whose texts share a CTextBlock,
// through its list of archived members: Record::ForEachArchivedField(record,
// f) calls f(name, member) for each archived member (a text member or an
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

#include "common/archive/Archive.h"
#include "common/archive/DumpField.h"
#include "common/records/RecordText.h"

// Flattened: the archive's position and the builder's state stay in
// registers across the record's members.
template <class Record>
__attribute__((flatten)) void SerializeRecord(CArchive& ar, Record& record)
{
    if (ar.IsStoring()) {
        // One reservation for the whole record: every text is at most its
        // bytes in the block and a length form, every integer 4 bytes.
        size_t nFields = 0;
        Record::ForEachArchivedField(record, [&nFields](const char*, const auto&) { ++nFields; });
        CTextBlock::CCursor cursor(record.m_texts);
        char* p = ar.Reserve(cursor.TextBytes() + nFields * CArchive::nMaxLengthBytes + CArchive::nShortCopy);
        const char* pBlockEnd = cursor.BlockEnd();
        Record::ForEachArchivedField(record, [&p, &cursor, pBlockEnd](const char*, const auto& member) {
            if constexpr (RecordTextType<std::decay_t<decltype(member)>>)
                p = CArchive::PutShortString(p, cursor.Next(member.Index()), pBlockEnd);
            else
                p = CArchive::PutInt(p, member);
        });
        ar.Commit(p);
        return;
    }
    // The archive's position and the builder's state stay in locals while
    // the values are at hand; any other value goes the general way.
    CTextBlockBuilder& builder = CTextBlockBuilder::ForThisThread();
    const char* p = ar.GetReadPos();
    const char* pEnd = ar.GetReadEnd();
    CTextBlockBuilder::CRun run = builder.BeginRun();
    size_t nArchived = 0;
    Record::ForEachArchivedField(
        record, [&](const char*, auto& member) __attribute__((always_inline)) {
            if constexpr (RecordTextType<std::decay_t<decltype(member)>>) {
                ++nArchived;
                if (CTextBlockBuilder::TryAppendShort(run, member.Index(), p, pEnd))
                    return;
                ar.SetReadPos(p);
                builder.EndRun(run);
                std::string_view str;
                if (ar.TryReadShortText(str))
                    builder.Add(member.Index(), str);
                else
                    builder.Read(ar, member.Index());
            } else {
                if (pEnd - p >= 4) {
                    const auto* q = reinterpret_cast<const unsigned char*>(p);
                    member =
                        static_cast<int32_t>(static_cast<uint32_t>(q[0]) | static_cast<uint32_t>(q[1]) << 8
                                             | static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[3]) << 24);
                    p += 4;
                    return;
                }
                ar.SetReadPos(p);
                builder.EndRun(run);
                member = ar.ReadInt();
            }
            p = ar.GetReadPos();
            pEnd = ar.GetReadEnd();
            run = builder.BeginRun();
        });
    ar.SetReadPos(p);
    builder.EndRun(run);
    for (size_t i = nArchived; i < Record::nTextCount; ++i)
        builder.Add(i, record.m_texts.Get(i));
    record.m_texts.Assign(builder, Record::kSharedTexts);
}

template <class Record>
void DumpRecord(std::ostream& out, const Record& record)
{
    Record::ForEachArchivedField(record, [&out](const char* pszName, const auto& member) {
        if constexpr (RecordTextType<std::decay_t<decltype(member)>>)
            DumpField(out, pszName, member.View());
        else
            DumpField(out, pszName, member);
    });
}
