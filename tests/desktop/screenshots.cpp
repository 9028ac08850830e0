// Renders the program's windows into PNG files: quendrix-screenshots FOLDER.
int main() { return 0; }
