// zephyne-cli with every run going to the subcommands module, the front end's
// own answers left out: the tests hold those answers against this program's.
extern "C" int zephyneCliMain(int argc, char **argv);

int main(int argc, char **argv)
{
    return zephyneCliMain(argc, argv);
}
