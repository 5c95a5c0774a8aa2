// Every family the look names is drawn by an installed face.
#include "viewer/FontSubstitution.h"

#include <QFont>
#include <QFontInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(FontSubstitution, EveryFamilyResolvesToItsInstalledFace)
{
    QProcess fcList;
    // The pattern ":" matches every font, and "family" limits each line to family names, separated
    // by commas when a font has several.
    fcList.start("fc-list", {":", "family"});
    ASSERT_TRUE(fcList.waitForFinished(30000));
    const QStringList arrFamilies = QString::fromUtf8(fcList.readAllStandardOutput()).split('\n');
    for (const FontSubstitute& s : FontSubstitutes()) {
        SCOPED_TRACE(s.pszFamily);
        bool bListed = false;
        for (const QString& strLine : arrFamilies)
            bListed = bListed || strLine.split(',').contains(QString::fromLatin1(s.pszFace));
        EXPECT_TRUE(bListed) << s.pszFace << " is not installed (scripts/install-deps.sh)";
        // QFontInfo reports the font Qt really picked, not the one requested, so this fails if
        // another face stands in.
        EXPECT_EQ(QFontInfo(QFont(s.pszFamily)).family(), s.pszFace);
    }
}

} // namespace
