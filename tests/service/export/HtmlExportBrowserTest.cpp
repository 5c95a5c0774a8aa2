// The exported pages as a browser reads them: headless Chromium, in a
// network namespace of its own, dumps each page's DOM after its scripts ran.
// Labels: browser
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ExportFixture.h"
#include "platform/ChildProcess.h"
#include "service/export/HtmlExportPass.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kUnshare = "/usr/bin/unshare";

// SetUp exports the fixture's database once per test into "pages"; each call of Dom then starts a
// browser on one file of that folder, with a profile under "profile".
class HtmlExportBrowserTest : public ::testing::Test {
protected:
    CExportFixture f;
    fs::path m_folder;

    void SetUp() override
    {
        // The skip returns from SetUp at once: the test body does not run, and m_folder stays
        // empty.
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root (for a network namespace)";
        ASSERT_TRUE(fs::exists(kChromium) && fs::exists(kUnshare))
            << kChromium << " or " << kUnshare << " is missing (scripts/install-deps.sh --tests installs them)";
        char szTemplate[] = "/tmp/zandrel-browser-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_folder = szTemplate;
        fs::create_directory(m_folder / "pages");
        fs::create_directory(m_folder / "profile");
        f.doc.m_strHtmlFolder = (m_folder / "pages").string();
        // The pass is given pointers to the fixture's maps, not the maps themselves, so they must
        // stay alive while it runs.
        CHtmlExportPass pass(f.doc, {&f.devices, &f.ports, &f.nodes, nullptr, &f.alerts, nullptr});
        // The time passed here is the one in the page heading, 2023-11-14 22:13:20 in UTC.
        ASSERT_EQ(pass.Run(1700000000), 0);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when there may be no folder to
        // remove.
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }

    // The search resumes one character after each hit, so overlapping occurrences would be counted
    // too.
    static size_t Count(const std::string& str, const std::string& strWhat)
    {
        size_t n = 0;
        for (size_t nAt = str.find(strWhat); nAt != std::string::npos; nAt = str.find(strWhat, nAt + 1))
            ++n;
        return n;
    }

    // The DOM of the page (a file of the pages folder) once loaded.
    std::string Dom(const std::string& strFile, bool bFramesMayReadFiles = false)
    {
        // A profile for each page keeps one browser run from seeing state left by another.
        const fs::path profile = m_folder / "profile" / strFile;
        fs::create_directory(profile);
        // The first element is the program's own name as it sees it. What follows "--" is the
        // command that unshare starts in the new network namespace. Chromium refuses to run as
        // root with its sandbox on, and root is what SetUp requires, hence "--no-sandbox".
        std::vector<std::string> arrArgs = {"unshare",
                                            "--net",
                                            "--",
                                            kChromium,
                                            "--headless",
                                            "--no-sandbox",
                                            "--disable-gpu",
                                            "--disable-background-networking",
                                            "--disable-component-update",
                                            "--disable-sync",
                                            "--no-first-run",
                                            "--user-data-dir=" + profile.string()};
        // Chromium treats file pages as separate origins, so without this switch the script of an
        // outer page could not reach into the document of its frame.
        if (bFramesMayReadFiles)
            arrArgs.push_back("--allow-file-access-from-files");
        arrArgs.push_back("--dump-dom");
        arrArgs.push_back("file://" + (m_folder / "pages" / strFile).string());
        const zproc::ChildResult result = zproc::RunProgram(
            kUnshare, arrArgs, {"PATH=/usr/bin:/bin", "HOME=" + m_folder.string(), "TZ=UTC", "LC_ALL=C"},
            std::chrono::seconds(60), 16 << 20);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(result.bStarted);
        EXPECT_EQ(result.nExitCode, 0) << result.strErrors;
        return result.strOutput;
    }
};

TEST_F(HtmlExportBrowserTest, PagesShowHeadingCaptionsAndCells)
{
    const std::string strDevices = Dom("Devices.htm");
    EXPECT_NE(strDevices.find("<b>Devices report for 2023-11-14 22:13:20</b>"), std::string::npos) << strDevices;
    // Four devices less the one marked removed.
    EXPECT_NE(strDevices.find("<div id=\"header\">Displayed items: 3</div>"), std::string::npos);
    EXPECT_NE(strDevices.find("<th>Mac</th><th>Ip</th><th>IpList</th><th>Name</th><th>SysName</th>"),
              std::string::npos);
    EXPECT_NE(strDevices.find("<td>001122334455</td><td>10.0.0.9</td><td>10.0.0.5;10.0.0.9;</td><td>sw1.lan</td>"),
              std::string::npos);
    // The browser writes the DOM out anew: in text, "<", ">" and "&" are escaped but quotes are
    // not, so the quotes appear plain here whatever form the exported file gave them.
    EXPECT_NE(strDevices.find("<td>ops &lt;noc@example.lan&gt;</td><td>Hall \"A\" &amp; 'B'</td>"), std::string::npos);
    // The sysName that tries to end a script is a cell's text: no element
    // was made of it and nothing of it ran.
    EXPECT_NE(strDevices.find("<td>&lt;/script&gt;&lt;img src=x onerror=alert(1)&gt;</td>"), std::string::npos);
    EXPECT_EQ(strDevices.find("<img"), std::string::npos);
    EXPECT_EQ(Count(strDevices, "<tr><td>"), 3u);
    // The first and the last occurrence are the same, so there is no second script element.
    EXPECT_EQ(strDevices.find("<script"), strDevices.rfind("<script"));

    const std::string strPorts = Dom("Ports.htm");
    EXPECT_NE(strPorts.find("<b>Ports report for"), std::string::npos);
    // Six ports less the removed one; inactive or unmanaged devices and an unknown device do not
    // take a port off the page. The "<" ends the number, so 50 would not match.
    EXPECT_NE(strPorts.find("Displayed items: 5<"), std::string::npos);
    EXPECT_NE(strPorts.find("<td>Gi1/0/1 &lt;uplink&gt;</td>"), std::string::npos);
    EXPECT_NE(strPorts.find("<th>MaxBcastRate</th><th>FirstSeen</th><th>LastSeen</th></tr>"), std::string::npos);

    const std::string strNodes = Dom("Nodes.htm");
    // Of six nodes, the removed one, the one that is a device and the one with a port's own
    // address are left out.
    EXPECT_NE(strNodes.find("Displayed items: 3<"), std::string::npos);
    EXPECT_NE(strNodes.find("<td>00AA00000001</td><td>10.0.1.1;10.0.1.2;</td><td>pc1</td>"), std::string::npos);

    const std::string strAlerts = Dom("Alerts.htm");
    EXPECT_NE(strAlerts.find("Displayed items: 4<"), std::string::npos);
    EXPECT_NE(strAlerts.find("<th>Date</th><th>Mac</th><th>Ip</th><th>Name</th><th>Alert</th><th>Description</th>"),
              std::string::npos);
    // The port's text holds "$port" itself and is shown as it stands, with its markup escaped.
    EXPECT_NE(strAlerts.find("<td>Port has $port &amp; &lt;b&gt; is up.</td>"), std::string::npos);
}

TEST_F(HtmlExportBrowserTest, ClickingACaptionSortsTheRows)
{
    // A frame around the devices page clicks the Mac caption twice and
    // writes the column after each click.
    std::ofstream(m_folder / "pages" / "click.html")
        << "<body><iframe id=\"page\" src=\"Devices.htm\"></iframe><pre id=\"out\"></pre><script>\n"
           "document.getElementById('page').onload = function () {\n"
           "  var doc = this.contentDocument, out = [];\n"
           "  var column = function () {\n"
           "    return Array.prototype.map.call(doc.getElementById('list').tBodies[0].rows,\n"
           "      function (row) { return row.cells[0].textContent; }).join(',');\n"
           "  };\n"
           "  var caption = doc.querySelectorAll('#list th')[0];\n"
           "  caption.click(); out.push(column());\n"
           "  caption.click(); out.push(column());\n"
           "  document.getElementById('out').textContent = out.join('|');\n"
           "};\n"
           "</script></body>\n";
    // The stream above was a temporary, closed at the end of its statement, so the file is
    // complete before the browser opens it. The flag lets the outer script read the frame's table.
    const std::string strDom = Dom("click.html", true);
    // The first click sorts descending, the next ascending.
    EXPECT_NE(strDom.find("<pre id=\"out\">DEADBEEF0001,AABBCCDDEEFF,001122334455|"
                          "001122334455,AABBCCDDEEFF,DEADBEEF0001</pre>"),
              std::string::npos)
        << strDom;
}

} // namespace
