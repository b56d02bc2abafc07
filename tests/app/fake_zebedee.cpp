// Stands in for the compressing tunnel program: writes its arguments to
// $TALVO_APP_DIR/tunnel-args and waits to be stopped.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const char *dir = std::getenv("TALVO_APP_DIR");
    if (dir) {
        const std::string path = std::string(dir) + "/tunnel-args";
        if (FILE *f = std::fopen(path.c_str(), "w")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(f, i > 1 ? " %s" : "%s", argv[i]);
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    sleep(30);
    return 0;
}
