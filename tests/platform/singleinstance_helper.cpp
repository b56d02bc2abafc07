// A copy of an application guarded by SingleInstance, for the tests: it
// prints "another" and ends with 3 when a copy is already running; otherwise
// it prints "first", then "activated" each time a later copy asks for it.

#include "platform/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (instance.isAnotherRunning()) {
        say("another");
        return 3;
    }
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, [] { say("activated"); });
    say("first");
    return app.exec();
}
