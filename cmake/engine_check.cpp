// Linked with every engine library whole and without Qt Widgets: if it links, no
// engine file uses a widget class.
int main() { return 0; }
