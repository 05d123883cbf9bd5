// The companion's entry; filled in with the launch sequence.
int main() {
    return 0;
}
