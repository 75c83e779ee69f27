#pragma once

// The stamping window's dialog template and its controls, shared by the resource script and the
// code. Plain macros: the resource compiler reads this file too.
#define IDD_STAMP 100
#define IDC_SOURCE 101
#define IDC_CHOOSE 102
#define IDC_TITLE 103
#define IDC_BODY 104
#define IDC_SIGNATURE 105
#define IDC_PREVIEW 106
#define IDC_STATUS 107
#define IDC_SAVE 108
