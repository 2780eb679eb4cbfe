// The program itself, reporting when its log-in has been painted.
#include "app/program.h"
#include "painted.h"

int main(int argc, char* argv[]) {
    return RunProgram(argc, argv, ReportLoginPainted);
}
