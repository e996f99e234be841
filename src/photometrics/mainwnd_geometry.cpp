// The main window's geometry controls, diagrams and section-view dragging.
#include "mainwindow/mainwnd.h"
#include <QPainter>

void MainWnd::CalcBtn_Action() {}
void MainWnd::HScroll_ValueChanged() {}
void MainWnd::VScroll_ValueChanged() {}
void MainWnd::ZoomScroll_ValueChanged() {}
void MainWnd::VScroll_Open() {}
void MainWnd::PlanPict_Paint(QPainter&) {}
void MainWnd::SectionPict_Paint(QPainter&) {}
void MainWnd::SectionPict_MouseEnter() {}
bool MainWnd::SectionPict_MouseDown(int, int) { return false; }
void MainWnd::SectionPict_MouseDrag(int, int) {}
void MainWnd::SectionPict_MouseUp(int, int) {}
void MainWnd::SectionPict_MouseExit() {}
