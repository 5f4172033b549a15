#pragma once
// The controls of the main window and of the small dialogs, by meaning, one list per dialog. Each
// value is the number the language files address the control by ("IDD102_1005=Open" labels
// OpenButton): keep them. Numbers are per dialog: a small dialog's control may share one with a
// main-window control (the notice's text and the port function group are both 1159), which is why
// each dialog names its controls in a list of its own.

#include <iosfwd>

namespace liftdesk {

// The main window's controls, as X(Name, number): one list gives the enumerators and their names.
#define LIFTDESK_MAIN_WINDOW_CONTROLS(X)                                                              \
    /* Link bar */                                                                                    \
    X(SerialPortGroup, 1126) X(QueryAllButton, 1025) X(SetAllButton, 1121) X(DeleteAllButton, 1123)   \
    X(ClearPortBoxesButton, 1026) X(PortCaption, 1127) X(PortBox, 1003) X(BaudRateCaption, 1128)      \
    X(BaudRateBox, 1004) X(OpenButton, 1005) X(CloseButton, 1006) X(StatusLine, 1018)                 \
    /* Port rows: group, column headers, and per port its label, floor box, ID box and buttons */     \
    X(PortsGroup, 1129) X(FloorHeader, 1163) X(IdHeader, 1164)                                        \
    X(Port1Label, 1130) X(Port1FloorBox, 1021) X(Port1IdBox, 1027)                                    \
    X(Port1QueryButton, 1022) X(Port1SetButton, 1023) X(Port1DeleteButton, 1024)                      \
    X(Port2Label, 1131) X(Port2FloorBox, 1029) X(Port2IdBox, 1028)                                    \
    X(Port2QueryButton, 1030) X(Port2SetButton, 1031) X(Port2DeleteButton, 1032)                      \
    X(Port3Label, 1132) X(Port3FloorBox, 1033) X(Port3IdBox, 1057)                                    \
    X(Port3QueryButton, 1034) X(Port3SetButton, 1035) X(Port3DeleteButton, 1036)                      \
    X(Port4Label, 1133) X(Port4FloorBox, 1037) X(Port4IdBox, 1058)                                    \
    X(Port4QueryButton, 1038) X(Port4SetButton, 1039) X(Port4DeleteButton, 1040)                      \
    X(Port5Label, 1134) X(Port5FloorBox, 1041) X(Port5IdBox, 1060)                                    \
    X(Port5QueryButton, 1042) X(Port5SetButton, 1043) X(Port5DeleteButton, 1044)                      \
    X(Port6Label, 1135) X(Port6FloorBox, 1045) X(Port6IdBox, 1061)                                    \
    X(Port6QueryButton, 1046) X(Port6SetButton, 1047) X(Port6DeleteButton, 1048)                      \
    X(Port7Label, 1136) X(Port7FloorBox, 1049) X(Port7IdBox, 1062)                                    \
    X(Port7QueryButton, 1050) X(Port7SetButton, 1051) X(Port7DeleteButton, 1052)                      \
    X(Port8Label, 1137) X(Port8FloorBox, 1053) X(Port8IdBox, 1063)                                    \
    X(Port8QueryButton, 1054) X(Port8SetButton, 1055) X(Port8DeleteButton, 1056)                      \
    X(Port9Label, 1138) X(Port9FloorBox, 1089) X(Port9IdBox, 1064)                                    \
    X(Port9QueryButton, 1090) X(Port9SetButton, 1091) X(Port9DeleteButton, 1092)                      \
    X(Port10Label, 1139) X(Port10FloorBox, 1093) X(Port10IdBox, 1065)                                 \
    X(Port10QueryButton, 1094) X(Port10SetButton, 1095) X(Port10DeleteButton, 1096)                   \
    X(Port11Label, 1140) X(Port11FloorBox, 1097) X(Port11IdBox, 1066)                                 \
    X(Port11QueryButton, 1098) X(Port11SetButton, 1099) X(Port11DeleteButton, 1100)                   \
    X(Port12Label, 1141) X(Port12FloorBox, 1101) X(Port12IdBox, 1067)                                 \
    X(Port12QueryButton, 1102) X(Port12SetButton, 1103) X(Port12DeleteButton, 1104)                   \
    X(Port13Label, 1142) X(Port13FloorBox, 1105) X(Port13IdBox, 1068)                                 \
    X(Port13QueryButton, 1106) X(Port13SetButton, 1107) X(Port13DeleteButton, 1108)                   \
    X(Port14Label, 1143) X(Port14FloorBox, 1109) X(Port14IdBox, 1069)                                 \
    X(Port14QueryButton, 1110) X(Port14SetButton, 1111) X(Port14DeleteButton, 1112)                   \
    X(Port15Label, 1144) X(Port15FloorBox, 1113) X(Port15IdBox, 1078)                                 \
    X(Port15QueryButton, 1114) X(Port15SetButton, 1115) X(Port15DeleteButton, 1116)                   \
    X(Port16Label, 1145) X(Port16FloorBox, 1117) X(Port16IdBox, 1085)                                 \
    X(Port16QueryButton, 1118) X(Port16SetButton, 1119) X(Port16DeleteButton, 1120)                   \
    /* Settings groups: per setting its result box, query button, list of values and set button */   \
    X(DockingModeGroup, 1146) X(DockingModeResultBox, 1088) X(DockingModeQueryButton, 1087)           \
    X(DockingModeList, 1016) X(DockingModeSetButton, 1086)                                            \
    X(SystemTypeGroup, 1147) X(SystemTypeResultBox, 1084) X(SystemTypeQueryButton, 1083)              \
    X(SystemTypeList, 1014) X(SystemTypeSetButton, 1082)                                              \
    X(CardPermissionGroup, 1148) X(CardPermissionResultBox, 1059) X(CardPermissionQueryButton, 1072)  \
    X(CardPermissionList, 1008) X(CardPermissionSetButton, 1073)                                      \
    X(UnlockTime1ResultBox, 1070) X(UnlockTime1QueryButton, 1077) X(UnlockTime1List, 1015)            \
    X(UnlockTime1SetButton, 1076)                                                                     \
    X(UnlockTime2Group, 1149) X(UnlockTime2ResultBox, 1071) X(UnlockTime2QueryButton, 1080)           \
    X(UnlockTime2List, 1011) X(UnlockTime2SetButton, 1079)                                            \
    X(ElevatorCallGroup, 1157) X(ElevatorCallResultBox, 1074) X(ElevatorCallQueryButton, 1081)        \
    X(ElevatorCallList, 1019) X(ElevatorCallSetButton, 1075)                                          \
    X(PortFunctionGroup, 1159) X(PortFunctionResultBox, 1124) X(PortFunctionQueryButton, 1125)        \
    X(PortFunctionList, 1020) X(PortFunctionSetButton, 1122)                                          \
    /* Notes */                                                                                       \
    X(NotesGroup, 1150) X(Note1, 1151) X(Note2, 1152) X(Note3, 1153) X(Note4, 1154) X(Note5, 1158)    \
    X(Note6, 1160)                                                                                    \
    /* Language */                                                                                    \
    X(LanguageCaption, 1155) X(LanguageList, 1017)                                                    \
    /* Raw-data monitor (hidden) */                                                                   \
    X(MonitorGroup, 1156) X(MonitorTextLog, 1012) X(MonitorSendBox, 1009) X(MonitorHexLog, 1001)      \
    X(MonitorSendButton, 1010) X(MonitorClearButton, 1013)

enum class ControlId : int {
    None = 0,         // no control
    Unnumbered = -1,  // labels without a number of their own (the main window's "s" after a time)
#define LIFTDESK_CONTROL_ENUMERATOR(name, number) name = number,
    LIFTDESK_MAIN_WINDOW_CONTROLS(LIFTDESK_CONTROL_ENUMERATOR)
#undef LIFTDESK_CONTROL_ENUMERATOR
};

// The notice dialog (130).
enum class NoticeControl : int { OkButton = 1, Text = 1159 };
// The question before a delete-all (134).
enum class QuestionControl : int { OkButton = 1, CancelButton = 2, Text = 1166 };
// The about box.
enum class AboutControl : int { OkButton = 1, LicenceText = 3 };

// The number that forms the control's language key ("IDD102_<number>").
constexpr int keyNumber(ControlId id) { return static_cast<int>(id); }
constexpr int keyNumber(NoticeControl id) { return static_cast<int>(id); }
constexpr int keyNumber(QuestionControl id) { return static_cast<int>(id); }
constexpr int keyNumber(AboutControl id) { return static_cast<int>(id); }

// The control the language key number stands for: the way back from keyNumber.
constexpr ControlId controlOfKeyNumber(int number) { return static_cast<ControlId>(number); }

// The main window's name of a control, its enumerator with a lower-case first letter
// ("openButton"); "" for a number the main window does not use.
const char* mainWindowControlName(ControlId id);

// Name and number, for messages: "openButton (1005)".
std::ostream& operator<<(std::ostream& out, ControlId id);

}  // namespace liftdesk
