// The owner-drawn list, menu and hint window are added here.
namespace tonvik::look {}
