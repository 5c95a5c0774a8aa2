// libFuzzer target for the digest beside a data file ("NAME.sum"), which a
// crash, a disk or a hand may damage: the input is the digest's text, a
// zero byte, then the data file's bytes. What parses formats back to the
// same digest; a text changed anywhere after it is formatted fails its own
// check; the bytes weighed against it never count as trusted past their
// end, match only a content of their own size, and are of another size only
// when no content has theirs.
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/datafiles/DataFileDigest.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::string strText = NextFuzzText(strInput);
    const std::string bytes(strInput);

    DigestRead read;
    std::string strWhy;
    if (auto digest = ParseDigest(strText, &strWhy)) {
        const std::string strAgain = FormatDigest(*digest);
        const auto again = ParseDigest(strAgain);
        if (!again || again->arrContents != digest->arrContents)
            std::abort(); // what parsed does not format back
        // One character of the formatted text changed fails it.
        std::string strChanged = strAgain;
        const size_t nAt = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % strChanged.size();
        strChanged[nAt] = strChanged[nAt] == '0' ? '1' : '0';
        if (ParseDigest(strChanged))
            std::abort(); // a changed digest passed its own check
        read.state = DigestRead::State::Read;
        read.digest = std::move(*digest);
    } else {
        if (strWhy.empty())
            std::abort(); // refused without a reason for the log
        read.state = DigestRead::State::Damaged;
    }

    DigestCheck check;
    const DigestStanding standing = WeighDigest(bytes, HashChunks(bytes), read, check);
    if (check.nTrusted > bytes.size())
        std::abort();
    bool bSizeNamed = false;
    for (const DataFileContent& content : read.digest.arrContents)
        bSizeNamed = bSizeNamed || content.nSize == bytes.size();
    switch (standing) {
    case DigestStanding::Unchecked:
        if (read.state == DigestRead::State::Read)
            std::abort();
        break;
    case DigestStanding::Matches:
        if (!bSizeNamed || !check.bIntact || check.nTrusted != bytes.size())
            std::abort();
        break;
    case DigestStanding::OtherSize:
        if (bSizeNamed || check.bIntact)
            std::abort();
        break;
    case DigestStanding::Differs:
        if (!bSizeNamed || check.bIntact)
            std::abort();
        break;
    }
    return 0;
}
