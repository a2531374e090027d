/*
 * Runs a probe process that names the OpenGL renderer, and settles once how windows are drawn. The
 * constructor starts the probe without waiting, so it works alongside the program's start; the
 * first software() call waits for it, combines its answer with the environment and keeps the
 * result. printOpenGlRenderer() is the probe's end of the exchange: one line on standard output
 * and 0, or 1 when there is no renderer to name.
 */
#include "app/window-kit/SceneGraphSelection.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cstdio>

#include "platform/log/Logger.h"

namespace quillory {

SceneGraphSelection::SceneGraphSelection(const QString& program, const QStringList& arguments,
                                         SceneGraphEnvironment environment)
    : environment_(environment) {
  if (!needsRendererProbe(environment_)) return;
  probe_ = std::make_unique<QProcess>();
  probe_->setProcessChannelMode(QProcess::SeparateChannels);
  probe_->setStandardInputFile(QProcess::nullDevice());
  probe_->setStandardErrorFile(QProcess::nullDevice());
  probe_->start(program, arguments, QIODevice::ReadOnly);
}

SceneGraphSelection::~SceneGraphSelection() {
  // A probe is still held here only if software() was never called, since that call drops it.
  if (probe_ && probe_->state() != QProcess::NotRunning) {
    probe_->kill();
    probe_->waitForFinished(1000);
  }
}

std::optional<std::string> SceneGraphSelection::probedRenderer() {
  // The wait is false on a timeout, on a failed start and for a process whose end Qt has already
  // handled; each counts as no renderer.
  if (!probe_ || !probe_->waitForFinished(int(kProbeLimit.count()))) return std::nullopt;
  if (probe_->exitStatus() != QProcess::NormalExit || probe_->exitCode() != 0) return std::nullopt;
  const QByteArray line = probe_->readAllStandardOutput().trimmed();
  if (line.isEmpty()) return std::nullopt;
  return line.toStdString();
}

bool SceneGraphSelection::software() {
  if (software_) return *software_;
  std::optional<std::string> renderer;
  if (probe_) {
    renderer = probedRenderer();
    // After a timeout the probe is still running and must be stopped before its QProcess goes.
    if (probe_->state() != QProcess::NotRunning) probe_->kill();
    probe_.reset();
  }
  software_ = drawInSoftware(environment_, renderer);
  const Logger log("com.brindle", "app");
  // software() is false in this case even if the environment names Qt's software backend: it means
  // only that nothing is forced on Qt.
  if (environment_.qtBackendChosen) {
    log.info("windows drawn by the Qt Quick backend the environment names");
  } else if (*software_) {
    log.info("windows drawn by Qt Quick's software renderer: OpenGL " +
             (environment_.openglInSoftware ? std::string("is told to render in software")
              : renderer                    ? "renders on the CPU here (" + *renderer + ")"
                                            : std::string("could not be probed")));
  } else {
    // renderer has a value here: without a Qt choice, drawInSoftware() answers true when there is
    // none.
    log.info("windows drawn through OpenGL (" + *renderer + ")");
  }
  return *software_;
}

int printOpenGlRenderer() {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  // glGetString needs a current context, and the offscreen surface gives one without showing a
  // window.
  if (!context.create() || !context.makeCurrent(&surface)) return 1;
  const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  if (renderer == nullptr) return 1;
  std::printf("%s\n", renderer);
  context.doneCurrent();
  return 0;
}

}  // namespace quillory
