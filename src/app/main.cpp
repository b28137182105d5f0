// Entry point of the windowed program (placeholder).
int main() { return 0; }
