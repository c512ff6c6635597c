// A small package that the package-loading tests load at run time.
extern "C" {

int g_ZtTestPackageCalls = 0;

void BestVerwijderControle_zttestpackage() {
    ++g_ZtTestPackageCalls;
}

int ZtTestPackageCalls() {
    return g_ZtTestPackageCalls;
}
}
