// Every family the look names is drawn by an installed face, as wide as
// the family is.
#include "viewer/utils/FontSubstitution.h"
#include "viewer/utils/LookKit.h"
#include "tests/support/WaitLimit.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(FontSubstitution, EveryFamilyResolvesToItsInstalledFace)
{
    QProcess fcList;
    fcList.start("fc-list", {":", "family"});
    ASSERT_TRUE(fcList.waitForFinished(kWaitLimitMs));
    const QStringList arrFamilies = QString::fromUtf8(fcList.readAllStandardOutput()).split('\n');
    for (const FontSubstitute& s : FontSubstitutes()) {
        SCOPED_TRACE(s.pszFamily);
        bool bListed = false;
        for (const QString& strLine : arrFamilies)
            bListed = bListed || strLine.split(',').contains(QString::fromLatin1(s.pszFace));
        EXPECT_TRUE(bListed) << s.pszFace << " is not installed (scripts/install-deps.sh)";
        EXPECT_EQ(QFontInfo(QFont(s.pszFamily)).family(), s.pszFace);
    }
}

// The maker's word is drawn in a narrow face: in the main bar it must end
// before the product's name, 75 pixels to its right.
TEST(FontSubstitution, TheNarrowFamilyIsDrawnNarrow)
{
    const QFontMetrics metrics(look::LookFont("Impact", 20, false, true, true));
    EXPECT_LE(metrics.horizontalAdvance("Quorvex"), 75);
    EXPECT_EQ(QFontInfo(look::LookFont("Tahoma", 13)).family(), "Tahoma");
}

} // namespace
