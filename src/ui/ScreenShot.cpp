#include "ui/ScreenShot.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "persistence/UserDataManager.h"

namespace pw {

namespace {

// At most this many shots share one second's name.
constexpr int kMaxSameSecond = 1000;

} // namespace

std::string ScreenShot::freePathFor(const std::string& stamp)
{
    const FileUtils& files = FileUtils::getInstance();
    const std::string folder = files.getWritablePath() + kFolder;
    for (int n = 1; n <= kMaxSameSecond; ++n) {
        const std::string path = folder + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        if (!files.isFileExist(path)) return path;
    }
    return {};
}

std::string ScreenShot::saveRunningScene(const std::vector<Node*>& leftOut)
{
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || !GLRenderer::getCurrent()) {
        logWarning("screenshot: there is no screen to take a picture of");
        return {};
    }
    const FileUtils& files = FileUtils::getInstance();
    if (!files.createDirectory(files.getWritablePath() + kFolder)) {
        logWarning("screenshot: cannot create " + files.getWritablePath() + kFolder);
        return {};
    }
    const std::string path = freePathFor(UserDataManager::getInstance().getSeam().getLocalTimeString());
    if (path.empty()) {
        logWarning("screenshot: too many pictures in one second");
        return {};
    }
    // The picture has the window's pixels over the visible part of the scene.
    const Size frame = director->getView().getFrameSize();
    RenderTexture* target = RenderTexture::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!target) return {};
    target->setVirtualViewport(Rect{director->getVisibleOrigin(), director->getVisibleSize()});
    std::vector<bool> shown;
    for (Node* node : leftOut) {
        shown.push_back(node && node->isVisible());
        if (node) node->setVisible(false);
    }
    target->beginWithClear(Color4F{0.0f, 0.0f, 0.0f, 1.0f});
    target->render(scene);
    target->end();
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        if (leftOut[i]) leftOut[i]->setVisible(shown[i]);
    }
    // Opaque whatever alpha the drawing left behind.
    std::vector<std::uint8_t> pixels = target->newImage().takeData();
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const Image picture(target->getPixelsWide(), target->getPixelsHigh(), std::move(pixels), false);
    if (!picture.saveToPNG(path)) return {};
    logInfo("screenshot: " + path);
    return path;
}

} // namespace pw
