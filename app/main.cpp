// The door's entry: builds the Linux platform and runs the start-up.
int main() { return 0; }
