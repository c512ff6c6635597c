// A room reservation package without window entries: the link passes it over.
extern "C" {
int RsvStandInLeeg() {
    return 1;
}
}
