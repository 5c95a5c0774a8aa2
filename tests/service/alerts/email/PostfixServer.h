#pragma once
// A Postfix server with Cyrus SASL for the mail tests (postfix_server.sh),
// started in the test's network namespace on the fifteen ports from a base
// of the test's choice, and the messages it holds in its queue.
#include "MailTestFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// One held message as the queue file stores it.
struct HeldMail {
    int64_t nArrivalMicros = 0;             // when the server took it
    std::vector<std::string> arrRecipients; // envelope recipients
    std::string strContent;                 // header block and body, lines ended by "\n"

    // The header block (up to the first empty line), each line ended by "\n".
    std::string Headers() const { return strContent.substr(0, strContent.find("\n\n") + 1); }
    std::string Body() const
    {
        const size_t n = strContent.find("\n\n");
        return n == std::string::npos ? std::string() : strContent.substr(n + 2);
    }
};

class CPostfixServer {
public:
    // Modes and mechanisms as postfix_server.sh numbers them.
    enum Mode {
        Plain = 0,
        Ssl = 1,
        StartTls = 2
    };
    enum Mechanism {
        NoAuth = 0,
        Login = 1,
        PlainAuth = 2,
        CramMd5 = 3,
        DigestMd5 = 4
    };

    // Why the server cannot run here; empty when it can.
    static std::string Unavailable()
    {
        if (::geteuid() != 0 || !std::filesystem::exists("/usr/sbin/postfix")
            || !std::filesystem::exists("/usr/sbin/saslpasswd2"))
            return "needs root, postfix and sasl2-bin (scripts/install-deps.sh --tests)";
        return std::string();
    }

    explicit CPostfixServer(int nBasePort)
        : m_nBasePort(nBasePort)
    {
        ::setenv("ZANDREL_POSTFIX_PORT_BASE", std::to_string(nBasePort).c_str(), 1);
        m_bStarted = m_folder.RunScript("postfix_server.sh", "start " + std::to_string(::getpid())) == 0;
    }
    ~CPostfixServer() { m_folder.RunScript("postfix_server.sh", "stop"); }
    CPostfixServer(const CPostfixServer&) = delete;
    CPostfixServer& operator=(const CPostfixServer&) = delete;

    bool Started() const { return m_bStarted; }
    int Port(int nMode, int nMechanism) const { return m_nBasePort + 10 * nMode + nMechanism; }
    std::string CaFile() const { return m_folder / "ca.crt"; }
    std::string MailLog() const { return m_folder / "maillog"; }
    const CMailTestFolder& Folder() const { return m_folder; }

    // The held message that carries the marker, as the queue file stores
    // it; empty when there is none.
    std::string HeldMessage(const std::string& strMarker) const
    {
        for (const std::string& strFile : QueueFiles())
            if (strFile.find(strMarker) != std::string::npos)
                return strFile;
        return std::string();
    }

    // Every held message, oldest first.
    std::vector<HeldMail> HeldMails() const
    {
        std::vector<HeldMail> arr;
        for (const std::string& strFile : QueueFiles())
            arr.push_back(ParseQueueFile(strFile));
        std::sort(arr.begin(), arr.end(),
                  [](const HeldMail& a, const HeldMail& b) { return a.nArrivalMicros < b.nArrivalMicros; });
        return arr;
    }

    // The held messages whose content holds the text, oldest first.
    std::vector<HeldMail> HeldMailsWith(const std::string& strText) const
    {
        std::vector<HeldMail> arr;
        for (HeldMail& mail : HeldMails())
            if (mail.strContent.find(strText) != std::string::npos)
                arr.push_back(std::move(mail));
        return arr;
    }

private:
    std::vector<std::string> QueueFiles() const
    {
        std::vector<std::string> arr;
        const std::filesystem::path hold = m_folder.Path() / "queue" / "hold";
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(hold, ec)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            arr.push_back(text.str());
        }
        return arr;
    }

    // A queue file is a run of records: a type byte, the length in 7-bit
    // groups (low group first, high bit set on all but the last) and the
    // data. "T" holds the arrival time, "R" a recipient, "N" a line of the
    // message and "L" a piece of a longer one.
    static HeldMail ParseQueueFile(const std::string& strFile)
    {
        HeldMail mail;
        bool bInMessage = false;
        size_t i = 0;
        while (i < strFile.size()) {
            const char cType = strFile[i++];
            size_t nLength = 0;
            for (int nShift = 0; i < strFile.size(); nShift += 7) {
                const auto c = static_cast<unsigned char>(strFile[i++]);
                nLength |= static_cast<size_t>(c & 0x7F) << nShift;
                if ((c & 0x80) == 0)
                    break;
            }
            const std::string strData = strFile.substr(i, nLength);
            i += nLength;
            switch (cType) {
            case 'T': {
                std::istringstream in(strData);
                int64_t nSeconds = 0, nMicros = 0;
                in >> nSeconds >> nMicros;
                mail.nArrivalMicros = nSeconds * 1000000 + nMicros;
                break;
            }
            case 'R':
                mail.arrRecipients.push_back(strData);
                break;
            case 'M':
                bInMessage = true;
                break;
            case 'X':
                bInMessage = false;
                break;
            case 'N':
                if (bInMessage)
                    mail.strContent += strData + "\n";
                break;
            case 'L':
                if (bInMessage)
                    mail.strContent += strData;
                break;
            default:
                break;
            }
        }
        return mail;
    }

    int m_nBasePort;
    CMailTestFolder m_folder;
    bool m_bStarted = false;
};
