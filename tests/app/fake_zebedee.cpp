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
        // written aside and renamed, so that a reader never sees it half written
        const std::string path = std::string(dir) + "/tunnel-args";
        const std::string partial = path + ".part";
        if (FILE *f = std::fopen(partial.c_str(), "w")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(f, i > 1 ? " %s" : "%s", argv[i]);
            std::fprintf(f, "\n");
            std::fclose(f);
            std::rename(partial.c_str(), path.c_str());
        }
    }
    sleep(30);
    return 0;
}
