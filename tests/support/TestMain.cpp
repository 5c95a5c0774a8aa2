// The main of every test program. A program whose every test was skipped
// (no root for the lab, say) exits 77, which CTest reports as skipped; a
// program that ran and passed some tests passes, its skips listed with their
// reasons in its output.
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int nResult = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (nResult == 0 && unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
        return 77;
    return nResult;
}
