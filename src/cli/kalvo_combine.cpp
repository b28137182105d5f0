// kalvo-combine (placeholder).
int main() { return 2; }
