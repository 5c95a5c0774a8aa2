// The main of every viewer test program: GoogleTest under a QApplication on
// the offscreen platform, at 96 dpi and scale 1, with the viewer's fonts
// and resources in place. A program whose every test was skipped (no root
// for the lab, say) exits 77, which CTest reports as skipped.
#include "viewer/utils/FontSubstitution.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/resources/ViewerResources.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a screenshot run may name a display's platform
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    CInformationDlg::PrepareEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InitViewerResources();
    InstallFontSubstitutions();
    const int nResult = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (nResult == 0 && unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
        return 77;
    return nResult;
}
