// One frame of the network map painted into an image: trees of about
// 1,000, 20,000 and 200,000 nodes (devices, their ports, end nodes on the
// ports), and 5,000 devices with 150,000 ports and 100,000 end nodes (two
// on every third port), in a 1920 x 1080 control with pictures, as the
// view shows them. Prints the layout time, the nodes drawn with labels,
// the first frame, and the best and median of 15 frames (the last 5 after
// a drag), each with the CPU time the paint spent on it (what a busy
// machine does not inflate). Targets: a frame of the 1,000-node tree in
// 16 ms or less; the first frame of the 5,000-device tree at most 100 ms
// of CPU.
#include "bench/CpuTime.h"
#include "viewer/views/controls/HyperMapCtrl.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// nEnds end nodes on every nEvery-th port.
std::unique_ptr<CNetMapNode> BuildTree(int nDevices, int nPorts, int nEnds, int nEvery)
{
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, MapRgb(192, 192, 192), 0, NMT_ROOT, nullptr);
    const MapColour crBack = MapRgb(236, 233, 216);
    for (int d = 0; d < nDevices; ++d) {
        auto* pDevice =
            new CNetMapNode("Mac=00112233" + std::to_string(1000 + d), "switch-" + std::to_string(d),
                            "10.0.0." + std::to_string(d), crBack, MapRgb(0, 100, 0), 0, NMT_DEVICE, pRoot.get());
        for (int p = 0; p < nPorts; ++p) {
            auto* pPort = new CNetMapNode("Port=" + std::to_string(p), "GigabitEthernet0/" + std::to_string(p), "",
                                          crBack, MapRgb(153, 50, 204), 0, NMT_PORT_STANDARD, pDevice);
            for (int e = 0; p % nEvery == 0 && e < nEnds; ++e)
                new CNetMapNode("Mac=" + std::to_string(e), "host-" + std::to_string(d) + "-" + std::to_string(e),
                                "10.1.0." + std::to_string(e), crBack, MapRgb(135, 206, 235), 0, NMT_END_WORKSTATION,
                                pPort);
        }
    }
    return pRoot;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    struct Shape {
        int nDevices, nPorts, nEnds, nEvery;
        int nWidth, nHeight;
        const char* pszTarget;
    };
    for (const Shape& shape : {Shape {20, 7, 6, 1, 1920, 1080, "frame target <= 16 ms"},
                               Shape {40, 20, 24, 1, 1920, 1080, ""}, Shape {100, 40, 49, 1, 1920, 1080, ""},
                               Shape {5000, 30, 2, 3, 1920, 1080, "first frame target <= 100 ms of CPU"}}) {
        CHyperMapCtrl ctrl;
        ctrl.resize(shape.nWidth, shape.nHeight);
        ctrl.CreateImageList();
        auto pRoot = BuildTree(shape.nDevices, shape.nPorts, shape.nEnds, shape.nEvery);
        const size_t nNodes = pRoot->CountSubtree();
        QElapsedTimer timer;
        timer.start();
        ctrl.SetRoot(std::move(pRoot));
        const double dLayout = timer.nsecsElapsed() / 1e6;
        std::vector<double> arrFrames;
        std::vector<double> arrFramesCpu;
        size_t nDrawn = 0;
        for (int n = 0; n < 15; ++n) {
            if (n == 10)
                ctrl.DragMap(QPoint(960, 540), QPoint(700, 400));
            timer.restart();
            const double dCpuStart = zbench::ThreadCpuMs();
            ctrl.RenderMap();
            arrFramesCpu.push_back(zbench::ThreadCpuMs() - dCpuStart);
            arrFrames.push_back(timer.nsecsElapsed() / 1e6);
            nDrawn = std::max(nDrawn, ctrl.HitBoxes().size());
        }
        const double dFirst = arrFrames.front();
        const double dFirstCpu = arrFramesCpu.front();
        std::sort(arrFrames.begin(), arrFrames.end());
        std::sort(arrFramesCpu.begin(), arrFramesCpu.end());
        std::printf("%dx%d %7zu nodes: layout %.1f ms, %zu drawn with labels, first frame %.2f ms (CPU %.2f ms), "
                    "frame best %.2f ms, median %.2f ms (CPU %.2f ms) %s%s%s\n",
                    shape.nWidth, shape.nHeight, nNodes, dLayout, nDrawn, dFirst, dFirstCpu, arrFrames.front(),
                    arrFrames[arrFrames.size() / 2], arrFramesCpu[arrFramesCpu.size() / 2],
                    *shape.pszTarget != 0 ? "(" : "", shape.pszTarget, *shape.pszTarget != 0 ? ")" : "");
    }
    return 0;
}
