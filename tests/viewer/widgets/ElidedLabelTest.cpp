// The eliding label: too narrow for its text it shows the text's start and
// "…" (drawn as a plain label draws that text), keeping its text whole.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/widgets/ElidedLabel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(ElidedLabel, NarrowShowsTheStartAndTheMarkWideShowsAll)
{
    const QString strTitle = "Explored device: big48-station.corp.example.com (10.0.0.3)";
    CElidedLabel label;
    label.setText(strTitle);
    QLabel plain;
    for (QLabel* pLabel : {static_cast<QLabel*>(&label), &plain})
        pLabel->setStyleSheet("background: white; color: black");
    const int nWhole = QFontMetrics(label.font()).horizontalAdvance(strTitle);
    for (const int nWidth : {nWhole / 3, nWhole + 10}) {
        label.resize(nWidth, 20);
        const QString strShown = label.ShownText();
        EXPECT_EQ(label.text(), strTitle);
        if (nWidth > nWhole) {
            EXPECT_EQ(strShown, strTitle);
        } else {
            EXPECT_TRUE(strShown.endsWith(QStringLiteral("\u2026"))) << strShown.toStdString();
            EXPECT_TRUE(strTitle.startsWith(strShown.chopped(1))) << strShown.toStdString();
            EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(strShown), nWidth);
        }
        // Drawn as a plain label draws the shown text.
        plain.setText(strShown);
        plain.resize(label.size());
        EXPECT_EQ(GrabImage(label), GrabImage(plain)) << nWidth;
    }
}
