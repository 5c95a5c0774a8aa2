// One frame of the network map painted into an image: trees of about
// 1,000, 20,000 and 200,000 nodes (devices, their ports, end nodes on the
// ports) in a 1920 x 1080 control with pictures, as the view shows them.
// Prints the layout time, the nodes drawn with labels, and the best and
// median of 15 frames (the last 5 after a drag). Target: a frame of the
// 1,000-node tree in 16 ms or less.
#include "viewer/views/controls/HyperMapCtrl.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CNetMapNode> BuildTree(int nDevices, int nPorts, int nEnds)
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
            for (int e = 0; e < nEnds; ++e)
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
        int nDevices, nPorts, nEnds;
        int nWidth, nHeight;
        const char* pszTarget;
    };
    for (const Shape& shape : {Shape {20, 7, 6, 1920, 1080, " (target <= 16 ms)"}, Shape {40, 20, 24, 1920, 1080, ""},
                               Shape {100, 40, 49, 1920, 1080, ""}}) {
        CHyperMapCtrl ctrl;
        ctrl.resize(shape.nWidth, shape.nHeight);
        ctrl.CreateImageList();
        auto pRoot = BuildTree(shape.nDevices, shape.nPorts, shape.nEnds);
        const size_t nNodes = pRoot->CountSubtree();
        QElapsedTimer timer;
        timer.start();
        ctrl.SetRoot(std::move(pRoot));
        const double dLayout = timer.nsecsElapsed() / 1e6;
        std::vector<double> arrFrames;
        size_t nDrawn = 0;
        for (int n = 0; n < 15; ++n) {
            if (n == 10)
                ctrl.DragMap(QPoint(960, 540), QPoint(700, 400));
            timer.restart();
            ctrl.RenderMap();
            arrFrames.push_back(timer.nsecsElapsed() / 1e6);
            nDrawn = std::max(nDrawn, ctrl.HitBoxes().size());
        }
        std::sort(arrFrames.begin(), arrFrames.end());
        std::printf("%dx%d %7zu nodes: layout %.1f ms, %zu drawn with labels, frame best %.2f ms, median %.2f ms%s\n",
                    shape.nWidth, shape.nHeight, nNodes, dLayout, nDrawn, arrFrames.front(),
                    arrFrames[arrFrames.size() / 2], shape.pszTarget);
    }
    return 0;
}
