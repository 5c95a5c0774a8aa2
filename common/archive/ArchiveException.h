// The one error of archive reading and writing: every malformed input and
// every file error ends the whole read or write with this exception.
#pragma once

#include <stdexcept>
#include <string>

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        endOfFile,  // fewer bytes left than a value needs
        badIndex,   // object or class index not assigned, of the wrong kind, or past the limit
        badClass,   // class name too long, cut short or not registered
        badSchema,  // registered class stored with another schema
        badLength,  // a length or count that cannot fit in the bytes left, or a malformed text length
        wrongClass, // an object of another class than the collection holds, or none where one is required
        fileError,  // the file could not be opened, read or written
        generic
    };

    CArchiveException(Cause cause, const std::string& strWhat)
        : std::runtime_error(strWhat),
          m_cause(cause)
    {
    }

    Cause m_cause;
};
