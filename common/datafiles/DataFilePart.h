// The parts of a data file's content and how each is read or written.
//
// Each data file has one content type (DatabaseFile.h, AlertsFile.h, ...)
// that lists its parts in file order once, in a static ForEachPart(self, fn)
// that calls fn(title, part) for each part. Serialize, the dump and the
// service's save snapshot all go through that list, so a file's layout is
// stated in one place. A content type is a template over how it holds its
// parts:
//   OwnedPart - the content holds its collections (the viewer's reads, the
//               dump tool, tests);
//   RefPart   - the content is a view of collections kept elsewhere (the
//               service's maps, read and written in place);
// and the service adds a holder of its own for the copies a save writes.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "common/archive/Archive.h"

template <class T>
using OwnedPart = T;

template <class T>
using RefPart = T&;

// A text part: one archive text.
inline void SerializePart(CArchive& ar, std::string& str)
{
    ar.Io(str);
}

// A collection part (map, list, a group of texts with its own layout).
template <class T>
void SerializePart(CArchive& ar, T& part)
{
    part.Serialize(ar);
}

// A collection held by pointer.
template <class T>
void SerializePart(CArchive& ar, T* pPart)
{
    pPart->Serialize(ar);
}

// A fixed array of parts: each element in turn.
template <class T, size_t N>
void SerializePart(CArchive& ar, std::array<T, N>& arr)
{
    for (T& element : arr)
        SerializePart(ar, element);
}
