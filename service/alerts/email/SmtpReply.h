#pragma once
// Reading SMTP replies: where a reply ends and which extensions the last
// reply offers.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct SmtpReplyEnd {
    size_t nLength; // bytes of the reply, its last CR LF included
    int nCode;      // the three digits of its last line
};

// Scans the text line by line (lines end with CR LF; an unterminated tail is
// not a line yet). The reply ends at the first line of at least three
// characters whose first three are digits and that has just those three or a
// blank as its fourth ("250-..." lines continue it). Nothing while the reply
// is not complete.
std::optional<SmtpReplyEnd> FindReplyEnd(std::string_view strText);

// A reply line is at most 512 bytes with its CR LF (RFC 5321 4.5.3.1.5).
inline constexpr size_t kMaxReplyLine = 512;
// The most lines of one reply; an EHLO reply lists a score of extensions.
inline constexpr size_t kMaxReplyLines = 100;

// True when the reply at the start of the text, complete or not yet,
// already has a line longer than kMaxReplyLine or more than kMaxReplyLines
// lines: no server that keeps to the protocol sends it.
bool ReplyOverLimits(std::string_view strText);

// True when the reply offers the keyword: an occurrence past the first
// character, letters compared without regard to case, preceded by a blank,
// "-" or "=", and followed by a blank, "=", or CR LF. So '250-AUTH LOGIN',
// '250 AUTH=LOGIN' and '250-STARTTLS' offer their keywords.
bool HasKeyword(std::string_view strReply, std::string_view strKeyword);

// The decoded challenge of a 334 reply: the base64 text after its code and
// the blank or "-" that follows it, up to the first character outside the
// alphabet (a multi-line reply gives its first line's).
std::string ReplyChallenge(std::string_view strReply);
