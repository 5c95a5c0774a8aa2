#pragma once
// The message of an alert or report mail: the header block and the body of
// one single-part text mail, as the SMTP session hands it over after DATA
// (the session adds the dot-stuffing and the final "."). An ASCII body whose
// lines fit the 998 bytes of RFC 5322 goes out byte for byte as US-ASCII,
// 7bit; an ASCII body with a longer line as US-ASCII in quoted-printable;
// any other body as UTF-8 in quoted-printable, every byte that is not part
// of a valid UTF-8 character replaced by U+FFFD so that the charset holds
// (the subject too). Header values lose their control characters (so that a
// device's name in the subject cannot add a header line) and a non-ASCII or
// over-long subject is written as RFC 2047 encoded words.
#include <cstdint>
#include <string>
#include <string_view>

struct MailContent {
    std::string strSender;    // envelope sender and "From" address
    std::string strRecipient; // the one "To" address
    std::string strSubject;
    std::string strBody;
    bool bHtml = false;       // text/html (report mails) rather than text/plain
    std::string strMessageId; // "<...>"; empty: MakeMessageId at the build
};

// The header block and the body; a non-empty body is followed by CR LF.
// tNow is the "Date" of the mail.
std::string BuildMailMessage(const MailContent& content, int64_t tNow);

// A new Message-ID: "<", tNow, ".", 16 random hexadecimal digits, "@", the
// machine's name (HelloName) and ">".
std::string MakeMessageId(int64_t tNow);

// The longest line of an RFC 5322 message, without its CR LF.
inline constexpr size_t kMaxMailLine = 998;

// RFC 5322 date and time of tNow in local time with its offset, as in
// "Tue, 3 Mar 2026 09:05:07 +0100".
std::string FormatMailDate(int64_t tNow);

// The value without CR, LF and the other control characters (a tab
// becomes a blank).
std::string SanitizeHeaderValue(std::string_view strValue);

// The subject as it goes into its header line: as it is when it is ASCII
// and short enough for one line, otherwise UTF-8 encoded words of RFC 2047
// ("Q" encoding), folded between words.
std::string EncodeHeaderText(std::string_view strText);

// Every bare CR and bare LF becomes CR LF.
std::string NormalizeLineEnds(std::string_view strText);

// Quoted-printable (RFC 2045) of a text whose lines end in CR LF; encoded
// lines are at most 76 characters, broken with soft line breaks.
std::string EncodeQuotedPrintable(std::string_view strText);

// True when every byte is below 0x80.
bool IsAscii(std::string_view strText);
