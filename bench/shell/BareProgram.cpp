// The baseline of the start benchmark: a bare Qt program that owns a name on the session bus and
// waits, as the smallest program that can be told "ready" the same way.
#include <QDBusConnection>
#include <QGuiApplication>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2 || !QDBusConnection::sessionBus().registerService(QString::fromLocal8Bit(argv[1]))) return 1;
  return QGuiApplication::exec();
}
