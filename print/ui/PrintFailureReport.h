#pragma once
// Shows a refused film print setting to the user: the setting's own text, then the reason.

class PrintResult;

// Nothing for a success; otherwise an error box with the caption "错误".
void reportPrintFailure(const PrintResult &result);
