// Whole-file reading and atomic writing around archives. An archive made
// here is named by the last path component of its file, which is what the
// data files select their content by.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/archive/Archive.h"

// The last path component of a path.
std::string FileNameOf(const std::string& strPath);

// Reads the whole file into strBytes. Returns false when the file does not
// exist; throws CArchiveException (fileError) when it cannot be opened or
// read for another reason.
bool ReadWholeFile(const std::string& strPath, std::string& strBytes);

// Opens the file and runs fnLoad over an archive that reads it. Returns
// false when the file does not exist (fnLoad is not called). Throws
// CArchiveException when it is not a regular file (a FIFO or a device is
// refused at once, without waiting for a writer) or cannot be read, and
// whatever fnLoad throws, for example on malformed content.
bool LoadArchiveFile(const std::string& strPath, const std::function<void(CArchive&)>& fnLoad);

// Runs fnStore over an archive that writes the temporary file (strPath
// followed by ".tmp" unless given; the archive is named after it; created
// with mode 0640 as zfile::CreateTemporary does), then replaces strPath
// with it (zfile::ReplaceWithTemporary). Throws CArchiveException
// (fileError) when a step fails. When fnStore throws, the final file is left
// as it was; the temporary may stay behind and the next save replaces it.
void SaveArchiveFile(const std::string& strPath, const std::function<void(CArchive&)>& fnStore,
                     const std::string& strTmpPath = {});
