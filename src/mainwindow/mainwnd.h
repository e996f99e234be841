#pragma once
// The program's main window and its only document window.
#include <QMainWindow>
#include <array>
#include "platform/canvas.h"
#include "platform/elidedlabel.h"
#include "platform/popupmenu.h"
#include "platform/types.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QSlider;
class QPainter;
class QAction;

class MainWnd : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWnd(QWidget* parent = nullptr);
    ~MainWnd() override;

    // The title as the program set it (without the modified mark placeholder).
    QString Title() const { return title_; }
    void setTitle(const QString& t);

    // ---- controls, in creation (tab) order ----
    QLineEdit* TrimHeightEF = nullptr;
    QLineEdit* FloorDistanceEF = nullptr;
    QLineEdit* DesiredWidthEF = nullptr;
    QLineEdit* DesiredHeightEF = nullptr;
    QLineEdit* FieldAngleEF = nullptr;
    QLineEdit* BeamAngleEF = nullptr;
    QPushButton* FindBtn = nullptr;
    QPushButton* FindOthersBtn = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QPushButton* CalcBtn = nullptr;
    qs::PopupMenu* InstrumentNameBtn = nullptr;
    std::array<QCheckBox*, 5> TypeBtns{};
    QCheckBox* TypeBtn(Integer i) const; // checked index 0..4
    QSlider* HScroll = nullptr;
    QSlider* VScroll = nullptr;
    QSlider* ZoomScroll = nullptr;
    qs::Canvas* PlanPict = nullptr;
    QLabel* PlanLabelTxt = nullptr;
    qs::Canvas* SectionPict = nullptr;
    QLabel* FoundTxt = nullptr;
    QLabel* OutLabelTxt = nullptr;
    QLabel* InLabelTxt = nullptr;
    QLabel* WashSpacingLbl = nullptr;
    QLabel* BeamspreadLabel = nullptr;
    QLabel* FootcandlesEF = nullptr;
    QLabel* CtrFootcandlesLabel = nullptr;
    QLabel* AngleIncidenceEF = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* ThrowEF = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* FieldDiameterEF = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* BeamDiameterEF = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    // A qs::FitLabel: the wash spacing in the results' font; the longer note
    // of an empty list is drawn smaller, so that it shows whole.
    QLabel* MessagesEF = nullptr;
    QLabel* Label13 = nullptr;
    // One line, cut with "…" when too long; the whole text as tool tip.
    qs::ElidedLabel* TypeOtherTxt = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label31 = nullptr;
    QSlider* PickySliderBtn = nullptr;
    QLabel* PickyPercentEF = nullptr;
    QLabel* Label311 = nullptr;

    // ---- window events ----
    // Runs once, from the constructor, before the window is first shown.
    void Event_Open();
    // True keeps the window open (and calls quitting off).
    bool Event_CancelClose(bool appQuitting);
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    void Event_Close();

    // ---- library view and the selected type ----
    void Init();
    void DoShowAll();
    void SetEditFields();
    void BrowseBtn_Action();
    void InstrumentNameBtn_Change();
    void TypeBtn_Action(Integer index);
    void PickySliderBtn_ValueChanged();
    // The step after every refill of the instrument list: the first listed
    // type is selected, so the selection handler shows, calculates and draws
    // it; an empty list shows no results and no current type.
    void showFirstListed();

    // ---- pointer feedback (the pointing finger over the active controls) ----
    void FindBtn_MouseEnter();
    void FindBtn_MouseExit();
    void FindOthersBtn_MouseEnter();
    void FindOthersBtn_MouseExit();
    void BrowseBtn_MouseEnter();
    void BrowseBtn_MouseExit();
    void CalcBtn_MouseEnter();
    void CalcBtn_MouseExit();
    void InstrumentNameBtn_MouseEnter();
    void InstrumentNameBtn_MouseExit();
    void TypeBtn_MouseEnter(Integer index);
    void TypeBtn_MouseExit(Integer index);
    void HScroll_MouseEnter();
    void HScroll_MouseExit();
    void VScroll_MouseEnter();
    void VScroll_MouseExit();
    void ZoomScroll_MouseEnter();
    void ZoomScroll_MouseExit();

    // ---- geometry controls, diagrams and dragging (photometrics) ----
    bool DraggingLtSource = false;
    // Connects the section view's drag and the window-wide wheel to the
    // handlers below; called once the controls exist.
    void connectGeometryHandlers();
    void CalcBtn_Action();
    void HScroll_ValueChanged();
    void VScroll_ValueChanged();
    void ZoomScroll_ValueChanged();
    void VScroll_Open();
    void PlanPict_Paint(QPainter& g);
    void SectionPict_Paint(QPainter& g);
    void SectionPict_MouseEnter();
    bool SectionPict_MouseDown(int x, int y);
    void SectionPict_MouseDrag(int x, int y);
    void SectionPict_MouseUp(int x, int y);
    void SectionPict_MouseExit();
    // ---- the two searches ----
    void FindBtn_Action();
    void FindOthersBtn_Action();

    // State of the section view's drag (photometrics owns these).
    int dragStartX_ = 0;
    int dragStartY_ = 0;

    // ---- menus: the shared menu bar, its enabling, the group view filter,
    // the library commands and printing ----
    // Makes the shared menu bar this window's and binds the window's menu
    // handlers; the constructor calls it once.
    void InstallMenus();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void SetGroupsMenu();
    // The entries of the window's menu bar by name (menu titles included);
    // each throws NilObjectException when the bar has no such entry.
    QAction* menuEntry(const QString& name, Integer index = -1) const;
    QAction* FileMenu() const { return menuEntry(QStringLiteral("FileMenu")); }
    QAction* OpenItem() const { return menuEntry(QStringLiteral("OpenItem")); }
    QAction* MergeItem() const { return menuEntry(QStringLiteral("MergeItem")); }
    QAction* UntitledSeparator1() const { return menuEntry(QStringLiteral("UntitledSeparator1")); }
    QAction* PrintItem() const { return menuEntry(QStringLiteral("PrintItem")); }
    QAction* UntitledSeparator() const { return menuEntry(QStringLiteral("UntitledSeparator")); }
    QAction* SaveItem() const { return menuEntry(QStringLiteral("SaveItem")); }
    QAction* SaveAsItem() const { return menuEntry(QStringLiteral("SaveAsItem")); }
    QAction* UntitledSeparator2() const { return menuEntry(QStringLiteral("UntitledSeparator2")); }
    QAction* CloseWnditem() const { return menuEntry(QStringLiteral("CloseWnditem")); }
    QAction* UntitledSeparator0() const { return menuEntry(QStringLiteral("UntitledSeparator0")); }
    QAction* QuitItem() const { return menuEntry(QStringLiteral("QuitItem")); }
    QAction* EditMenu() const { return menuEntry(QStringLiteral("EditMenu")); }
    QAction* NewInstrumentItem() const { return menuEntry(QStringLiteral("NewInstrumentItem")); }
    QAction* InstrumentInfoItem() const { return menuEntry(QStringLiteral("InstrumentInfoItem")); }
    QAction* DeleteInstrumentItem() const { return menuEntry(QStringLiteral("DeleteInstrumentItem")); }
    QAction* UntitledSeparator3() const { return menuEntry(QStringLiteral("UntitledSeparator3")); }
    QAction* PrefsItem() const { return menuEntry(QStringLiteral("PrefsItem")); }
    QAction* GroupsMenu() const { return menuEntry(QStringLiteral("GroupsMenu")); }
    QAction* GroupsAllItem() const { return menuEntry(QStringLiteral("GroupsAllItem")); }
    QAction* UntitledSeparator4() const { return menuEntry(QStringLiteral("UntitledSeparator4")); }
    QAction* GroupsNoneItem() const { return menuEntry(QStringLiteral("GroupsNoneItem")); }
    QAction* UntitledSeparator5() const { return menuEntry(QStringLiteral("UntitledSeparator5")); }
    QAction* GroupItem(Integer index) const; // index 0..5
    QAction* UntitledSeparator6() const { return menuEntry(QStringLiteral("UntitledSeparator6")); }
    QAction* GroupsEditItem() const { return menuEntry(QStringLiteral("GroupsEditItem")); }
    QAction* HelpMenu() const { return menuEntry(QStringLiteral("HelpMenu")); }
    QAction* AboutQuellspanItem() const { return menuEntry(QStringLiteral("AboutQuellspanItem")); }
    QAction* QSHelpItem() const { return menuEntry(QStringLiteral("QSHelpItem")); }
    QAction* UpdatesItem() const { return menuEntry(QStringLiteral("UpdatesItem")); }
    // Menu handlers; each returns the handled flag.
    void AddLibraryMenuHandlers();
    bool _OpenItem_Action();
    bool _MergeItem_Action();
    bool _SaveItem_Action();
    bool _SaveAsItem_Action();
    bool _CloseWndItem_Action();
    bool _DeleteInstrumentItem_Action();
    bool _GroupsAllItem_Action();
    bool _GroupsNoneItem_Action();
    bool _GroupItem_Action(Integer index); // index 0..5
    bool _PrintItem_Action();
    // Shows the About box: the splash window in its About mode, the open one
    // when there is one.
    bool _AboutQuellspanItem_Action();
    // Opens the Groups dialog filled from the library (the open one when there
    // is one); shows it without waiting and returns False.
    bool _GroupsEditItem_Action();
    // Edit menu: the instrument type editor, for a new type or the shown
    // one, and the Preferences dialog.
    void AddWindowMenuHandlers();
    bool _NewInstrumentItem_Action();
    bool _InstrumentInfoItem_Action();
    bool _PrefsItem_Action();
    // Draws the printout (heading lines, then the window's image) on a page
    // whose drawable area is the painter's device.
    void DrawPrintout(QPainter& g);
    // ---- end of the menus block ----

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    QString title_;
    bool shownOnce_ = false;
};
